#pragma once
// The hero abilities' content as a program: which hero carries the thrown weapon, the web and the
// two passives, the parts, effects and materials those name (Prefabs/Abilities/...,
// Materials/Abilities/...), and the face model every hero has. The fighter generator calls it
// for every hero.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace AbilityContent {

using J = nlohmann::ordered_json;

// Hero ids carrying each ability (names from the hero cards).
inline constexpr int kKrennik = 15;
inline constexpr int kVaskel = 17;
inline constexpr int kGorrak = 19;
inline constexpr int kGorra = 21;
// Valor's healing strike shows while its passive is active; it rages as Gorrak does.
inline constexpr int kValor = 22;

// Adds the ability of hero `id` (attack `atk`) to its template `root`, puts a Face on its model's
// head, and every template or material they name into `files` (resource path -> JSON).
void Apply(J& root, int id, int atk, std::map<std::string, J>& files);

}  // namespace AbilityContent
