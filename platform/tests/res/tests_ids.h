// Ids of the layer tests' resources, shared by tests.rc and the tests.
#pragma once

#define IDS_HELLO 1
#define IDS_TABBED 2
#define IDS_QUOTED 3
#define IDS_OTHER 17
