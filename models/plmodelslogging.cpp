#include "plmodelslogging_p.h"

namespace Pl {

Q_LOGGING_CATEGORY(lcPlModels, "pelorin.models", QtWarningMsg)

} // namespace Pl
