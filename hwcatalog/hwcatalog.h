// hwcatalog: the hardware model catalogue read from routers.ini.
#pragma once

#include "hwcatalog/inifile.h"
#include "hwcatalog/plugholemodel.h"
#include "hwcatalog/imagemodel.h"
#include "hwcatalog/switchvariantsmodel.h"
#include "hwcatalog/routermodel.h"
#include "hwcatalog/modellist.h"
