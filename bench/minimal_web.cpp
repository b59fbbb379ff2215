// minimal_web.cpp - the smallest Emscripten page that shows a picture: fills
// a 640x480 canvas with one colour once. bench/web_startup.sh compares the
// lessons' start-up in a browser with it.
#include <emscripten.h>

#include <cstdint>
#include <vector>

EM_JS(void, ShowPixels, (const uint8_t* rgba, int width, int height), {
    var canvas = document.getElementById('screen');
    canvas.width = width;
    canvas.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});

int main() {
    const int width = 640, height = 480;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0;
        rgba[i + 1] = 0;
        rgba[i + 2] = 170;
        rgba[i + 3] = 255;
    }
    ShowPixels(rgba.data(), width, height);
}
