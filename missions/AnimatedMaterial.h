// Decoration: a sprite-sheet sign. Steps the main-texture window of a material through a grid
// of cells, fps cells per second of game time, row 0 at the top of the sheet.
#pragma once

#include "platform/core/describe.h"
#include "platform/render/material.h"

namespace rt {

class AnimatedMaterial final : public Component {
public:
    AssetRef<Material> MaterialToAnimate;  // shared: every renderer naming it animates
    int colCount = 4;     // columns in the sheet, >= 1
    int rowCount = 4;     // rows in the sheet, >= 1
    int rowNumber = 0;    // row of the first cell
    int colNumber = 0;    // column of the first cell
    int totalCells = 4;   // cells in the loop, >= 1
    int fps = 10;         // cells per second

    void Update() override;

    // The texture window of a cell: offset and scale, in uv units.
    struct Window { Vec2 offset, scale; };
    static Window window(int cell, int colCount, int rowCount, int colNumber, int rowNumber);

    static void describe(Describe<AnimatedMaterial>& d) {
        d.field<&AnimatedMaterial::MaterialToAnimate>("MaterialToAnimate");
        d.field<&AnimatedMaterial::colCount>("colCount");
        d.field<&AnimatedMaterial::rowCount>("rowCount");
        d.field<&AnimatedMaterial::rowNumber>("rowNumber");
        d.field<&AnimatedMaterial::colNumber>("colNumber");
        d.field<&AnimatedMaterial::totalCells>("totalCells");
        d.field<&AnimatedMaterial::fps>("fps");
    }

private:
    bool warned_ = false;
};

// An animation player with nothing left to do; kept so the scenes that carry it still load.
class csAnimationPlay final : public Component {};

}  // namespace rt
