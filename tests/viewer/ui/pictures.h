// Pictures for the toolbar and splash tests, as the bytes of their files.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <string>

namespace tutorel::test {

// A width x height picture in format ("BMP", "JPEG", "ICO"): the corner
// pixel (0, 0) in corner, the rest in fill.
inline std::string pictureFile(int width, int height, const char* format = "BMP", QColor fill = Qt::blue,
                               QColor corner = Qt::magenta) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixelColor(0, 0, corner);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

}  // namespace tutorel::test
