// How command arguments name the game's things: a configuration asset (by its index in
// cfg.printall's list or its asset name, any case), a currency (by its index in
// CurrencyConfig.UsedInGame or its exact asset name) and a damageable (by its object's name or
// path, e.g. "Enemy2" or "Level/Enemies/Enemy2"). A word that names nothing is an error of the
// command that names what was not found; the command then does nothing.
#pragma once
#include <string>
#include <string_view>

namespace game {

class Currency;
class Damageable;
class ObjectConfigBase;

bool ParseConfig(std::string_view word, ObjectConfigBase*& out, std::string& error);
bool ParseCurrency(std::string_view word, Currency*& out, std::string& error);
bool ParseDamageable(std::string_view word, Damageable*& out, std::string& error);

void RegisterConsoleParsers();

} // namespace game
