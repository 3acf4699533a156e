#pragma once
// Everything game code needs for sound in one include.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/audio/Synth.hpp"
#include "engine/audio/WavFile.hpp"
