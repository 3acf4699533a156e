#pragma once
// Every tween in one include.
#include "engine/tween/AlphaTarget.hpp"
#include "engine/tween/AnimationCurve.hpp"
#include "engine/tween/TweenAlpha.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/TweenRotation.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/tween/Tweener.hpp"
