#include "benchdata.h"

namespace {

struct Lcg {
    quint32 state;
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

const char *const words[]
    = { "亮度", "channel", "overlay", "text", "OSD", "字幕", "logo", "layer", "scroll", "time" };

} // namespace

QByteArray BenchData::jsonText(int length)
{
    Lcg random { 12345 };
    QByteArray text;
    text.reserve(length + 256);
    text += "{\"format\":\"SerializeToJson\",\"version\":1,\"root\":{\"class\":\"QObject\","
            "\"children\":[";
    for (int i = 0; text.size() < length; ++i) {
        text += "{\"class\":\"SourceData\",\"name\":\"SourceData\",\"properties\":{\"content\":\"";
        const int count = 2 + static_cast<int>(random.next() % 6);
        for (int w = 0; w < count; ++w) {
            text += words[random.next() % 10];
            text += ' ';
        }
        text += QByteArray::number(i);
        text += "\",\"textColor\":\"#ff" + QByteArray::number(random.next() % 0xFFFFFF, 16);
        text += "\",\"textFont\":\"DejaVu Sans," + QByteArray::number(9 + random.next() % 40)
            + ",-1,5," + QByteArray::number(random.next() % 2 ? 75 : 50) + ",0,0,0,0,0\"}},";
    }
    return text.left(length);
}

QByteArray BenchData::imageBytes(int length)
{
    constexpr int width = 640;
    Lcg random { 777 };
    QByteArray bytes(length, '\0');
    for (int i = 0; i + 2 < length; i += 3) {
        const int pixel = i / 3;
        const int x = pixel % width;
        const int y = pixel / width;
        int blue = (x / 3 + y / 5) & 0xFF;
        int green = (y / 2) & 0xFF;
        int red = 40;
        if ((x / 80 + y / 60) % 3 == 0) { // flat boxes of text background
            blue = 16;
            green = 16;
            red = 16;
        } else if ((y / 100) % 2 == 1) { // a photo-like band with noise
            blue = (blue + static_cast<int>(random.next() % 9)) & 0xFF;
            green = (green + static_cast<int>(random.next() % 9)) & 0xFF;
            red = (red + static_cast<int>(random.next() % 9)) & 0xFF;
        }
        bytes[i] = static_cast<char>(blue);
        bytes[i + 1] = static_cast<char>(green);
        bytes[i + 2] = static_cast<char>(red);
    }
    return bytes;
}
