/*
 * Lets MFC create the empty document from its run-time class.
 */
#include "lprs_doc.h"

IMPLEMENT_DYNCREATE(CLprsDoc, CDocument)
