// Ids of the framework tests' multiple-document program.
#pragma once

#define IDR_MDIMAIN 620
#define IDR_SHEET 621
#define IDR_PLAIN 622
#define IDM_MDI_ROUTE_VIEW 631
#define IDM_MDI_ROUTE_DOC 632
#define IDM_MDI_ROUTE_CHILD 633
#define IDM_MDI_ROUTE_FRAME 634
#define IDM_MDI_ROUTE_APP 635
