#pragma once
#include "common/Bajo.h"
