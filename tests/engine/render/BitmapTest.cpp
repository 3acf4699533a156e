/*
 * Checks loading, shrinking and saving of pictures against sample files on disk. A refused load
 * must give an empty result, and most cases also check that the error text names the size found or
 * the reason. The scaling test works out the expected average itself from the source pixels, then
 * sends a second, differently sized copy through a PNG file and back.
 */
#include "engine/render/Bitmap.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora {
namespace {

const std::filesystem::path kPromo = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "promo";

TEST(BitmapTest, KeepsOnlyFilesThatDecodeAsPicturesOfASaneSize) {
    std::string error;
    const auto banner = Bitmap::Load(kPromo / "banner.png", error);
    ASSERT_TRUE(banner) << error;
    EXPECT_EQ(banner->width(), 200);
    EXPECT_EQ(banner->height(), 100);
    EXPECT_FALSE(Bitmap::Load(kPromo / "banner.png", error, 150)) << "wider than allowed";
    EXPECT_NE(error.find("200 x 100 pixels"), std::string::npos) << error;
    // 5000 x 4 is 20000 pixels, as many as the banner that loads, so the default limit has to act
    // on a side's length, not on the area.
    EXPECT_FALSE(Bitmap::Load(kPromo / "huge.png", error));
    EXPECT_NE(error.find("5000 x 4 pixels"), std::string::npos) << error;
    // 48 KB that would decode to 400 million pixels: refused from its header, never decoded.
    EXPECT_FALSE(Bitmap::Load(kPromo / ".." / ".." / "big" / "banner_20000px.png", error));
    EXPECT_NE(error.find("20000 x 20000 pixels"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::Load(kPromo / "not_an_image.png", error));
    EXPECT_NE(error.find("not an image (expected a PNG, JPEG or BMP picture)"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::Load(kPromo, error)) << "a folder";
}

// A picture kept smaller (a thumbnail): each pixel the average of those it covers, and the same
// size once written and read back.
TEST(BitmapTest, AScaledPictureAveragesWhatItCoversAndKeepsItsSizeOnDisk) {
    std::string error;
    const auto banner = Bitmap::Load(kPromo / "banner.png", error);
    ASSERT_TRUE(banner) << error;
    const auto dot = banner->Scaled(1, 1);
    ASSERT_TRUE(dot);
    for (int channel = 0; channel < 4; ++channel) {
        std::uint64_t sum = 0;
        for (int y = 0; y < banner->height(); ++y) {
            for (int x = 0; x < banner->width(); ++x) sum += (banner->PixelAt(x, y) >> (8 * channel)) & 0xFFu;
        }
        // Adding half of the banner's 200 x 100 = 20000 pixels rounds to nearest: a sum of 30000
        // (1.5) gives 2, not 1.
        const auto mean = static_cast<std::uint32_t>((sum + 10000) / 20000);
        EXPECT_EQ((dot->PixelAt(0, 0) >> (8 * channel)) & 0xFFu, mean) << "channel " << channel;
    }

    // Each target pixel covers about 3.85 x 3.45 source pixels.
    const auto small = banner->Scaled(52, 29);  // not a whole fraction of 200 x 100
    ASSERT_TRUE(small);
    const auto file = std::filesystem::path(::testing::TempDir()) / "scaled_banner.png";
    ASSERT_TRUE(small->SavePNG(file, error)) << error;
    const auto back = Bitmap::Load(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 52);
    EXPECT_EQ(back->height(), 29);
    EXPECT_FALSE(banner->Scaled(0, 10));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace velmora
