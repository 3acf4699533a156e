#pragma once
// The loading bar under the splash: half full as it shows, full a moment later. It loads
// nothing itself; it keeps the eye busy while the first screen gets ready.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace velmora {

class Image;
class Text;

class UILoader : public Component {
public:
    Ref<Image> load;    // filled from the left
    Ref<Text> percent;  // "50%", then "100%"

    void OnEnable() override;

private:
    Sequence Fill();
};

}  // namespace velmora
