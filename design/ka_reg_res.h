// Identifiers of the design-time strings in the library's string table, shared by the resource
// script and the code. 65520 stays free beside them: the block 65520-65535 is the library's own.
#pragma once

#define KA_STR_NEW_PAGE 65521
#define KA_STR_DELETE_PAGE 65522
