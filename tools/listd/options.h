// vexidor-listd's command line.
#pragma once
#include <string>

#include "store.h"

struct TListdConfig {
    std::string bind = "0.0.0.0";
    int port = 80;
    std::string db = "listd.db";
    int expiry = LISTD_EXPIRY;
};

// 0 with the configuration filled, 1 when only help was asked for, 2 with a
// message on a bad command line.
int listdoptions(int argc, char **argv, TListdConfig &cfg, std::string &err);
