#pragma once
// A horizontal strip of content that the finger drags sideways: sits on the viewport
// element (which needs a raycast-target graphic, transparent if need be) and moves
// `content` by the drag. It raises begin and end of each drag so callers can snap the
// strip to pages; it does not snap or coast by itself.
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velmora {

class ScrollStrip : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool clampContent = false;  // keep the content's x within [minContentX, maxContentX]
    float minContentX = 0;
    float maxContentX = 0;

    Event<> onBeginDrag;
    Event<> onEndDrag;
    Event<float> onScrolled;  // the content's new anchored x

    // The content's anchored x (0 without content).
    float contentX() const;
    void SetContentX(float x);
    bool dragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    void OnDisable() override { dragging_ = false; }

private:
    bool dragging_ = false;
};

}  // namespace velmora
