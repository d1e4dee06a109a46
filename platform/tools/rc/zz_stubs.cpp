/*
 * The dialog, menu, accelerator and picture parsers each end in a Fail message, while the two
 * nested helpers just return false.
 */
#include "parser.h"
namespace rc {
bool Parser::Dialog(Resource&) { return Fail("DIALOG is not built yet"); }
bool Parser::DialogControl(Bytes&, int&) { return false; }
bool Parser::Menu(Resource&) { return Fail("MENU is not built yet"); }
bool Parser::MenuItems(Bytes&, int) { return false; }
bool Parser::Accelerators(Resource&) { return Fail("ACCELERATORS is not built yet"); }
bool Parser::Picture(Resource&, uint16_t) { return Fail("pictures are not built yet"); }
}
