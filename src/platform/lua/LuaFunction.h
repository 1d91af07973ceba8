#pragma once
// LuaFunction<R(Args...)>: a typed handle on a script function (declared with LuaTable).
#include "platform/lua/LuaTable.h"
