#pragma once
// Orthographic camera: shows `orthographicSize` world units above and below its position,
// and as much across as the 16:9 canvas allows (about 110 x 62 units by default).
// Screen points are logical canvas pixels, origin bottom left, y up.
#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace velmora {

class Camera : public Component {
public:
    float orthographicSize = 31;  // half the visible height, world units
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    float depth = 0;
    int cullingMask = ~0;  // bit n set: draws the renderers of objects on layer n

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // The enabled, active camera tagged "MainCamera"; else the first enabled, active one;
    // none when there is none.
    static Camera* main();

    float aspect() const;            // width / height of the canvas
    float pixelsPerUnit() const;     // canvas pixels per world unit
    Vector2 halfSize() const;        // half the visible width and height, world units

    // z: the screen point's z is the distance in front of the camera, so world z is the
    // camera's z plus it (and back).
    Vector3 ScreenToWorldPoint(Vector3 screenPixels) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace velmora
