#pragma once
// The ranged fighters' spells as a program: which hero and enemy casts what, and the bullet,
// impact and effect templates those spells name (Prefabs/Bullets/..., Prefabs/Spells/...,
// Materials/Spells/...). The fighter generator calls it for every ranged fighter.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace SpellContent {

using J = nlohmann::ordered_json;

// Adds the spell fields of ranged fighter `id` (an enemy's number when `enemy`) with attack `atk`
// to its BotController JSON, and puts every template they name into `files` (resource path ->
// template, e.g. "Prefabs/Bullets/Hero3").
void Apply(J& bot, bool enemy, int id, int atk, std::map<std::string, J>& files);

}  // namespace SpellContent
