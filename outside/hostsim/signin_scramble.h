// The scrambler of the sign-in data on the update link: the base library's DataSecurity
// under the link's fixed key (key UpdateLoginKey of the program folder's
// SysFiles/Default/TextCipher.ini, else 2010), the same routine the launcher uses.
#pragma once

#include <string>

namespace hostsim {

// Scrambles (scramble true) or restores data in place. False with a reason when the
// scrambler's settings cannot be read.
bool ScrambleSignin(std::string* data, bool scramble, std::string* why);

}  // namespace hostsim
