/*
 * Builds whole byte strings from the carried arrays, taking explicit sizes so that zero bytes are
 * kept, and joins the application's pieces in table order.
 */
#include "tests/common/carried_files.h"

#include "payload/payload.h"

std::string CarriedAppImage() {
    std::string image;
    for (const CarriedPiece& part : kAppImageParts) {
        image.append(reinterpret_cast<const char*>(part.data), part.size);
    }
    return image;
}

std::string CarriedDatabase() {
    return std::string(reinterpret_cast<const char*>(kProfileDbImage), kProfileDbImageSize);
}
