#pragma once

#include "options/SREnvForm.h"

class TEnvPage;
class TSRDM;

// Which page class serves which page kind.
namespace EnvPages {

bool Offered(TEnvFormType type);
// A new page, hidden and without a parent; nullptr for a kind not offered.
TEnvPage* Create(TSRDM& dm, TEnvFormType type);

} // namespace EnvPages
