#pragma once
// A fading ribbon behind a moving object: records its world position as it moves and drops
// points older than `time` seconds (scaled time). Width and colour run from the start values
// at the object to the end values at the oldest point, by distance along the trail.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace velmora {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::White(), endColor = Color::White().WithAlpha(0);
    float minVertexDistance = 0.1f;  // world units between recorded points
    bool emitting = true;            // while false no new points are recorded

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;  // oldest first

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(RenderContext& context) override;

private:
    struct Point {
        Vector3 position;
        double bornAt;
    };
    void DropExpired(double now);

    std::vector<Point> points_;
};

}  // namespace velmora
