#pragma once
// The game's named layers, in one table: the world builder puts its objects on them, cameras
// and physics filter by them, and content files name them. The engine names layers 0 to 5.
#include <string_view>

namespace lh::world {

namespace layers {

inline constexpr int Road = 8;
inline constexpr int World = 9;
// Ground tiles: zones test this number (the ground pieces that change their look near the truck).
inline constexpr int Terrain = 10;
inline constexpr int Props = 11;
inline constexpr int Buildings = 12;
inline constexpr int Tree = 13;
inline constexpr int FarPlane = 14;
inline constexpr int PlayerBlock = 15;
inline constexpr int Upgrade = 16;
// The menu's map and the route line of the top-down map camera: kept out of the driving view.
inline constexpr int MenuMap = 17;
inline constexpr int NavPath = 18;
// The outer bodies of the trucks and trailers, which the cab view leaves out.
inline constexpr int Vehicle = 19;

struct Entry {
  int layer;
  std::string_view name;
};
inline constexpr Entry kTable[] = {
    {Road, "Road"},           {World, "World"},
    {Terrain, "Terrain"},     {Props, "Props"},
    {Buildings, "Buildings"}, {Tree, "Tree"},
    {FarPlane, "FarPlane"},   {PlayerBlock, "PlayerBlock"},
    {Upgrade, "Upgrade"},     {MenuMap, "MenuMap"},
    {NavPath, "NavPath"},     {Vehicle, "Vehicle"},
};

// Names the layers of kTable in the engine's layer list (idempotent).
void define();

}  // namespace layers

}  // namespace lh::world
