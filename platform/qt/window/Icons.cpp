/*
 * Turns icon resources into QIcons: a group's id is looked up in the running application's icon
 * table, its bytes are decoded image by image as an ICO file, and one image per pixel size becomes
 * a pixmap of the icon. A missing group, or bytes that do not decode, give an empty icon rather
 * than an error.
 */
#include "platform/qt/window/Icons.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "platform/qt/window/RunningResources.h"

namespace platform::qt {

namespace {
// An image without an alpha channel converts to alpha 255 throughout and so counts as opaque.
bool HasTransparency(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return true;
    return false;
}
} // namespace

QIcon IconGroup(UINT nID) {
    const res::Image* group = FindResource(&res::ResourceSet::icons, nID);
    return group ? IconFromGroup(group->data) : QIcon();
}

QIcon IconFromGroup(std::span<const std::uint8_t> group) {
    QIcon icon;
    QByteArray data(reinterpret_cast<const char*>(group.data()),
                    static_cast<qsizetype>(group.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ICO");
    // One image per size, the deepest that keeps its transparency: Qt's reader drops the
    // mask of 24-bit images and would give them black corners.
    std::vector<QImage> bySize;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        auto same = std::find_if(bySize.begin(), bySize.end(),
                                 [&](const QImage& o) { return o.size() == image.size(); });
        // On equal sizes the later image wins unless that would lose transparency: an opaque one
        // never replaces a kept image with transparent pixels, while of two opaque ones the later
        // stays.
        if (same == bySize.end())
            bySize.push_back(image);
        else if (HasTransparency(image) || !HasTransparency(*same))
            *same = image;
    }
    for (const QImage& image : bySize)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace platform::qt
