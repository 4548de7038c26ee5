/*
 * Keeps the list of respawn points and draws a translucent marker on each, plus one on both
 * players' start cells, which come from globals rather than the list.
 */
#include "map/map.h"
#include "map/map_core.h"
#include "map/map_links.h"

ObjectList<TRespawnPoint> RespawnPointList;
int32_t RespawnPointCount = 0;

TRespawnPoint::TRespawnPoint(int32_t atCol, int32_t atRow) : col(atCol), row(atRow) {
  RespawnPointCount += 1;
  // Counted up first, so with the count starting at 0 the first point gets id 1.
  id = RespawnPointCount;
  image = MapImage("respawn");
  CenterImageHandle(image);
}

namespace {

void DrawMarker(const Image& image, int32_t col, int32_t row) {
  SetBlendMode(TBlendMode::Alpha);
  SetDrawScale(1, 1);
  SetDrawAlpha(0.7f);
  ApplyMapColour(TMapColour::Ambient);
  // Columns and rows count from 1, so 24 pixels back from the cell's far edge is its centre.
  DrawImageAt(image, static_cast<float>(CellSize * col - 24),
              static_cast<float>(CellSize * row - 24), 0);
  SetDrawAlpha(1);
}

}  // namespace

void TRespawnPoint::Draw() {
  DrawMarker(image, col, row);
}

void AddRespawnPoint(int32_t col, int32_t row) {
  RespawnPointList.Append(std::make_shared<TRespawnPoint>(col, row));
}

void DrawRespawnPoints() {
  for (const auto& p : RespawnPointList) p->Draw();
  Image marker = MapImage("respawn");
  CenterImageHandle(marker);
  DrawMarker(marker, Player1StartCol, Player1StartRow);
  DrawMarker(marker, Player2StartCol, Player2StartRow);
}
