// Ids of the framework tests' multiple-document program.
#pragma once

#define IDR_MDIMAIN 660
#define IDR_SHEET 661
#define IDR_PLAIN 662
#define IDM_MDI_ROUTE_VIEW 671
#define IDM_MDI_ROUTE_DOC 672
#define IDM_MDI_ROUTE_CHILD 673
#define IDM_MDI_ROUTE_FRAME 674
#define IDM_MDI_ROUTE_APP 675
