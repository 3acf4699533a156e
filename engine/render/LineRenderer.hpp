#pragma once
// A thick line strip through a list of points with round joins and caps; width and colour
// run from the start values to the end values along its length. Points are world positions
// when `useWorldSpace`, else in the object's local space. Fewer than two points draw nothing.
#include <span>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace velmora {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::White(), endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the points that remain; new ones start at zero.
    void SetPositionCount(int count);
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColors(Color start, Color end) { startColor = start; endColor = end; }

    void Draw(RenderContext& context) override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace velmora
