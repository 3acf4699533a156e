/*
 * Judges the stock sounds by measuring their samples, and checks how ClipLibrary makes clips and
 * hands them out. The table gives each clip's length range and whether it loops; the parameterised
 * tests run every row against the shared library, and a catalogue test holds the table and
 * Recipes() to the same names. The catalogue tests make libraries of their own, since they count
 * what has been built. Clips may be made by Get, BuildNext, BuildAll or background workers, and a
 * clip handed out early must stay the one the library keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Log.hpp"

using namespace velmora;

namespace {

// Both length bounds are inclusive. The loops flag also picks which check of the clip's ends
// applies: silence for a one-shot, a smooth join for a loop.
struct ClipCase {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
};

// What each sound should be like: a short tick, jingles of a second or two, the lava
// ambience of several seconds, a theme long enough not to tire.
const std::vector<ClipCase> kClips{
    {"click", 0.03f, 0.15f, false},      {"bow_draw", 0.4f, 1.0f, false},   {"arrow_wood", 0.2f, 0.6f, false},
    {"arrow_lock", 0.2f, 0.6f, false},   {"lava_hiss", 0.5f, 1.5f, false},  {"splash", 0.4f, 1.2f, false},
    {"victory", 1.0f, 3.0f, false},      {"defeat", 1.0f, 3.0f, false},     {"chest_open", 0.6f, 1.5f, false},
    {"coin", 0.3f, 0.8f, false},         {"diamond", 0.4f, 1.2f, false},    {"spawn", 0.3f, 0.8f, false},
    {"cry", 0.4f, 1.2f, false},          {"growl", 0.5f, 1.5f, false},      {"hero_die", 0.5f, 1.5f, false},
    {"chest_fall", 0.4f, 1.2f, false},   {"rescue", 0.5f, 1.5f, false},     {"lava_loop", 3.0f, 12.0f, true},
    {"menu_theme", 16.0f, 30.0f, true},  {"boom", 0.8f, 2.0f, false},
};

// Takes one value per frame, so a stereo clip yields two separate runs that can be judged on their
// own.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> samples(clip.frameCount());
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = clip.Sample(i, channel);
    return samples;
}

class ClipLibraryTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipLibraryTest, IsAudibleUnclippedAndOfItsLength) {
    const ClipCase& expected = GetParam();
    const AudioClipPtr clip = ClipLibrary::Shared().Get(expected.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), expected.name);
    EXPECT_GE(clip->length(), expected.minSeconds);
    EXPECT_LE(clip->length(), expected.maxSeconds);
    // Channels are measured one by one, so a silent side of a stereo clip cannot hide behind the
    // other.
    for (int channel = 0; channel < clip->channels(); ++channel) {
        const std::vector<float> samples = Channel(*clip, channel);
        float peak = 0;
        double energy = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
            // Summed in double, because a long theme adds up so many small squares that a float
            // total would lose them.
            energy += static_cast<double>(s) * s;
        }
        const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
        EXPECT_GT(peak, 0.3f) << "channel " << channel;
        // The peak alone would pass a clip with one loud sample in it; the RMS asks for sound over
        // the whole length.
        EXPECT_GT(rms, 0.03) << "channel " << channel;
        EXPECT_LE(peak, 0.95f) << "channel " << channel << " would clip";
    }
}

TEST_P(ClipLibraryTest, OneShotsStartAndEndInSilenceLoopsJoinWithoutASeam) {
    const ClipCase& expected = GetParam();
    const AudioClipPtr clip = ClipLibrary::Shared().Get(expected.name);
    ASSERT_NE(clip, nullptr);
    // begin() and end() come from separate calls, so Recipes() has to return the same container
    // each time for these iterators to belong together.
    const auto recipe = std::find_if(ClipLibrary::Recipes().begin(), ClipLibrary::Recipes().end(),
                                     [&](const auto& r) { return r.name == expected.name; });
    ASSERT_NE(recipe, ClipLibrary::Recipes().end());
    EXPECT_EQ(recipe->loops, expected.loops);
    for (int channel = 0; channel < clip->channels(); ++channel) {
        const std::vector<float> samples = Channel(*clip, channel);
        if (!expected.loops) {
            // A first or last sample far from zero would be a sudden jump out of or into silence,
            // which is heard as a click.
            EXPECT_LT(std::abs(samples.front()), 0.01f) << "a click at the start";
            EXPECT_LT(std::abs(samples.back()), 0.01f) << "a click at the end";
            continue;
        }
        // Coming round, the step from the last sample to the first is an ordinary one.
        double steps = 0;
        // Squares the differences between neighbours; n samples have n - 1 of them, hence the
        // divisor below.
        for (std::size_t i = 1; i < samples.size(); ++i) steps += std::pow(samples[i] - samples[i - 1], 2);
        const double typicalStep = std::sqrt(steps / static_cast<double>(samples.size() - 1));
        // The limit scales with the clip's own movement: with a typical step of 0.02, the jump
        // from the last sample back to the first may be at most 0.06.
        EXPECT_LE(std::abs(samples.back() - samples.front()), 3 * typicalStep) << "channel " << channel;
    }
}

// Uses the clip's name in the test's name, so names must be unique and hold only letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Stock, ClipLibraryTest, ::testing::ValuesIn(kClips), [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLibraryCatalogueTest, EveryRecipeIsCheckedAndBuildAllMakesThemAll) {
    // Equal sizes and every recipe found in the table together mean that both hold the same names,
    // as long as none is repeated. A new recipe fails here until it has a row.
    ASSERT_EQ(ClipLibrary::Recipes().size(), kClips.size());
    for (const ClipLibrary::Recipe& recipe : ClipLibrary::Recipes()) {
        EXPECT_TRUE(std::any_of(kClips.begin(), kClips.end(), [&](const ClipCase& c) { return c.name == recipe.name; })) << recipe.name;
        EXPECT_TRUE(ClipLibrary::Knows(recipe.name));
    }
    ClipLibrary library;
    // Made before BuildAll on purpose, to show that building the rest neither replaces this clip
    // nor counts it twice.
    const AudioClipPtr click = library.Get("click");
    library.BuildAll();
    EXPECT_EQ(library.builtCount(), kClips.size());
    EXPECT_EQ(library.Get("click"), click) << "what was made before is kept";
    EXPECT_EQ(library.Get("menu_theme")->channels(), 2);
    EXPECT_EQ(library.Get("lava_loop")->channels(), 1);
}

TEST(ClipLibraryCatalogueTest, ClipsAreMadeOnceAndAlwaysTheSame) {
    ClipLibrary library;
    // A new library has made nothing; the first Get makes just the clip that was asked for.
    EXPECT_EQ(library.builtCount(), 0u);
    const AudioClipPtr coin = library.Get("coin");
    EXPECT_EQ(library.builtCount(), 1u);
    EXPECT_EQ(library.Get("coin"), coin);
    ClipLibrary another;
    const auto a = coin->samples();
    const auto b = another.Get("coin")->samples();
    // Compares two libraries sample by sample; with both end iterators given, a difference in
    // length fails as well.
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "made from seeded noise, not from the game's random numbers";
}

TEST(ClipLibraryCatalogueTest, AnUnknownNameGivesNoClipAndSaysWhich) {
    ClipLibrary library;
    EXPECT_EQ(library.Get("kazoo"), nullptr);
    EXPECT_NE(Log::LastLine().find("kazoo"), std::string::npos);
    EXPECT_FALSE(ClipLibrary::Knows("kazoo"));
    // An unknown name must not leave an entry behind that counts as built.
    EXPECT_EQ(library.builtCount(), 0u);
}

TEST(ClipLibraryCatalogueTest, WithWorkersGetHandsOutTheClipAtOnceAndItFillsInLater) {
    ClipLibrary library;
    library.StartBuilding();
    const AudioClipPtr theme = library.Get("menu_theme");  // the last one the workers make
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->name(), "menu_theme");
    if (!theme->ready()) {
        EXPECT_EQ(theme->frameCount(), 0u) << "a clip not made yet is silent";
        EXPECT_TRUE(theme->samples().empty());
    }
    // Once BuildAll returns every clip is ready, whether a worker or this call made it, so the
    // checks below do not depend on timing.
    library.BuildAll();
    EXPECT_TRUE(theme->ready());
    EXPECT_EQ(library.Get("menu_theme"), theme) << "the same clip, now filled in";
    EXPECT_EQ(theme->channels(), 2);
    EXPECT_EQ(library.builtCount(), kClips.size());

    // Made without workers, this clip must match the other exactly, so neither the thread nor the
    // order of building may affect the samples.
    ClipLibrary alone;  // no workers: made on the spot, the same sound
    const auto a = theme->samples();
    const auto b = alone.Get("menu_theme")->samples();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST(ClipLibraryCatalogueTest, WithoutWorkersTheClipsAreMadeOneASliceInTheWorkersOrder) {
    ClipLibrary library;
    const AudioClipPtr shot = library.Get("arrow_wood");  // asked for early: made on the spot, skipped later
    ASSERT_TRUE(shot->ready());
    std::size_t slices = 0;
    std::size_t before = library.builtCount();
    // slices counts every call, including the one that returns false. One of the 20 clips is
    // already made, so 19 calls are expected: each makes one clip, and the call that makes the
    // last already reports that nothing is left.
    for (bool more = true; more; ++slices) {
        more = library.BuildNext();
        EXPECT_LE(library.builtCount(), before + 1) << "one clip a slice, so no frame waits for all of them";
        before = library.builtCount();
    }
    EXPECT_EQ(library.builtCount(), kClips.size());
    EXPECT_EQ(slices, kClips.size() - 1);
    EXPECT_EQ(library.Get("arrow_wood"), shot);
    EXPECT_FALSE(library.BuildNext()) << "nothing left";
}

TEST(ClipLibraryCatalogueTest, ALibraryGoneWhileItsWorkersRunStopsThem) {
    // Repeated because the workers may be at a different point each time the library goes out of
    // scope.
    for (int i = 0; i < 3; ++i) {
        ClipLibrary library;
        library.StartBuilding(3);
        const AudioClipPtr click = library.Get("click");
        EXPECT_NE(click, nullptr);
    }  // each destructor returns once the workers have finished the clip in hand
}

}  // namespace

// A run nobody hears makes no sound: no worker starts and Get makes nothing, so no thread
// synthesises; the clips handed out stay silent and fill in once the silence is lifted.
TEST(ClipLibraryCatalogueTest, ASilentRunMakesNoSound) {
    ClipLibrary library;
    // Set before StartBuilding, which would otherwise start workers.
    library.SetSilent(true);
    library.StartBuilding();
    const AudioClipPtr click = library.Get("click");
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(click->ready());
    EXPECT_EQ(library.builtCount(), 0u);
    library.SetSilent(false);
    // With the silence lifted, asking again makes the clip on the spot, and the pointer handed out
    // earlier becomes ready because it is the same clip.
    EXPECT_EQ(library.Get("click"), click);
    EXPECT_TRUE(click->ready());
}
