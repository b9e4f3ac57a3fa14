// The sprite-sheet animator.
#include "missions/AnimatedMaterial.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rt {

AnimatedMaterial::Window AnimatedMaterial::window(int cell, int cols, int rows, int colNumber, int rowNumber) {
    const Vec2 size{1.0f / float(cols), 1.0f / float(rows)};
    const int u = cell % cols;
    const int v = cell / cols;
    // v counts rows down from the top, while uv's y grows upwards from the bottom.
    return {{float(u + colNumber) * size.x, 1.0f - size.y - float(v + rowNumber) * size.y}, size};
}

void AnimatedMaterial::Update() {
    Material* m = MaterialToAnimate.get();
    if (!m) return;
    // Zero columns, rows or cells would mean a division or remainder by zero further down.
    if (colCount < 1 || rowCount < 1 || totalCells < 1) {
        if (!warned_) Log::warning("AnimatedMaterial on '" + gameObject().name + "': colCount, rowCount and totalCells must be at least 1");
        warned_ = true;
        return;
    }
    // At 10 fps and 1.23 s, int(12.3) is 12, and 12 % 4 puts a four-cell loop back at cell 0.
    const int index = int(double(fps) * Time::time()) % totalCells;
    const Window w = window(index, colCount, rowCount, colNumber, rowNumber);
    m->textureOffset = w.offset;
    m->textureScale = w.scale;
}

}  // namespace rt
