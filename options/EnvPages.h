#pragma once

#include "options/SREnvForm.h"

class TEnvPage;
class TSRDM;

// Which page class serves which page kind.
namespace EnvPages {

// A new page, hidden and without a parent.
TEnvPage* Create(TSRDM& dm, TEnvFormType type);

} // namespace EnvPages
