#include "editinglogging_p.h"

namespace Pl {

Q_LOGGING_CATEGORY(lcPlModelsEditing, "pelorin.models.editing", QtWarningMsg)

} // namespace Pl
