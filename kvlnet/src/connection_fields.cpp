// The connection work fields.
#include "connection_fields.h"

namespace {
ConnectionFields fields;  // the driver's data
}  // namespace

ConnectionFields& CurrentConnectionFields() { return fields; }

void ClearConnectionFields() { fields = ConnectionFields{}; }
