/*
 * Builds the bytes a whole-image write sends and compares a read-back of the radio with them, so
 * that write --verify and verify report differences in the same way. bytesAWriteSends gives the
 * expected image, differingRegions names the regions where the radio differs from it, and
 * differsText turns those names into the failure text.
 */
#include "cli/verify_comparison.h"

#include "core/data_files.h"
#include "core/radio_image.h"
#include "link/programming_link.h"
#include "safety/image_comparison.h"

namespace cli {

ImageBytes bytesAWriteSends(const ImageBytes& image, bool newPasswordPending,
                            const QString& newPassword) {
    ImageBytes bytes = image;
    // The VOX level bits are cleared because a write sends them cleared; if they were kept, a file
    // with a nonzero level would always show up as differing.
    bytes[option::kVox] &= static_cast<uint8_t>(~option::kVoxLevelBits);
    // With no pending password, the password block keeps the image's own bytes.
    if (newPasswordPending)
        passwordToBytes(newPassword, bytes.data() + image::kPassword, image::kPasswordSize);
    return bytes;
}

QStringList differingRegions(const ImageBytes& expected, const ImageBytes& radio) {
    return safety::differingRegions(expected.data(), radio.data(), radiolink::kWriteEnd,
                                    globalState().EnglishMode);
}

QString differsText(const QStringList& regions, bool afterWrite) {
    const QString text =
        afterWrite ? pick("verify failed: the radio holds other data than were written in: %1",
                          "校验失败：对讲机中以下部分的数据与写入的不同：%1")
                   : pick("verify failed: the radio holds other data than the file in: %1",
                          "校验失败：对讲机中以下部分的数据与文件不同：%1");
    // The separator follows the language as well, so in English the list reads "Channel 3,
    // Function setup".
    return text.arg(regions.join(pick(", ", "，")));
}

}  // namespace cli
