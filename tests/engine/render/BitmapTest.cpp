#include "engine/render/Bitmap.hpp"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(Bitmap::Load(kPromo / "huge.png", error));
    EXPECT_NE(error.find("5000 x 4 pixels"), std::string::npos) << error;
    // 48 KB that would decode to 400 million pixels: refused from its header, never decoded.
    EXPECT_FALSE(Bitmap::Load(kPromo / ".." / ".." / "big" / "banner_20000px.png", error));
    EXPECT_NE(error.find("20000 x 20000 pixels"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::Load(kPromo / "not_an_image.png", error));
    EXPECT_NE(error.find("not an image (expected a PNG, JPEG or BMP picture)"), std::string::npos) << error;
    EXPECT_FALSE(Bitmap::Load(kPromo, error)) << "a folder";
}

}  // namespace
}  // namespace velmora
