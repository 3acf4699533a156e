/*
 * Supplies one small rig as JSON text and a loader that parses it into shared, const data. Tests
 * that need a file write the text to disk, and those that need other settings parse it and edit
 * their own copy.
 */
#pragma once
// A small rig for the animation tests: an arm of two bones along +x with a target bone,
// one looping and a few one-shot animations, a skin and an aim chain.
#include <memory>
#include <string_view>

#include "engine/anim/SkeletonData.hpp"

namespace velmora::anim_test {

// Tests rely on the order of the bones, as parsed data refers to them by index: arm 1, hand 2,
// target 3. The chain's mix is 0, so it does nothing until the reach animation or a test raises
// it. The raise and step animations leave out their duration on purpose.
inline constexpr std::string_view kTestRig = R"({
  "version": 1,
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 2},
    {"name": "hand", "parent": "arm", "x": 2, "length": 1},
    {"name": "target", "parent": "root", "x": 2, "y": 2}
  ],
  "slots": [
    {"name": "arm", "bone": "arm", "color": "#202020", "attachment": "limb",
     "attachments": {"limb": {"type": "stroke", "points": [[0, 0], [2, 0]], "width": 0.5},
                     "thin": {"type": "stroke", "points": [[0, 0], [2, 0]], "width": 0.1}}},
    {"name": "hat", "bone": "hand", "color": "#ffffff"}
  ],
  "ik": [{"name": "reach", "bones": ["arm", "hand"], "target": "target", "bend": "positive", "mix": 0}],
  "skins": {
    "plain": {},
    "red": {"arm": {"color": "#ff0000"},
            "hat": {"attachment": "cap", "attachments": {"cap": {"type": "circle", "radius": 0.5}}}}
  },
  "animations": {
    "swing": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
    "raise": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 45}]},
                        "hand": {"translate": [{"time": 0.5, "value": [1, 0]}]}}},
    "step": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0, "curve": "stepped"}, {"time": 0.5, "value": 30}]}},
             "slots": {"arm": {"attachment": [{"time": 0.25, "name": "thin"}]}}},
    "fade": {"duration": 1, "slots": {"arm": {"color": [{"time": 0, "value": "#000000"}, {"time": 1, "value": "#ffffff"}]}}},
    "reach": {"duration": 1, "ik": {"reach": [{"time": 0, "value": 1}]}}
  }
})";

// The mix is set before the data becomes const. Each call parses afresh, so tests share no rig.
inline std::shared_ptr<const SkeletonData> LoadTestRig(float defaultMix = 0) {
    SkeletonData data = SkeletonData::Parse(kTestRig, "test-rig.json");
    data.defaultMix = defaultMix;
    return std::make_shared<const SkeletonData>(std::move(data));
}

}  // namespace velmora::anim_test
