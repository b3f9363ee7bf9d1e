#include "options/EnvPages.h"

#include "options/Env_Basic_Form.h"
#include "options/Env_File_Form.h"
#include "options/Env_SkinIfno_Form.h"
#include "options/Env_Title_Form.h"
#include "options/Env_Update_Form.h"

namespace EnvPages {

bool Offered(TEnvFormType type) {
    switch (type) {
    case ftBasic:
    case ftFile:
    case ftTitle:
    case ftUpdate:
    case ftSkinInfo:
        return true;
    default:
        return false;
    }
}

TEnvPage* Create(TSRDM& dm, TEnvFormType type) {
    switch (type) {
    case ftBasic:
        return new TEnv_Basic_Form(dm);
    case ftFile:
        return new TEnv_File_Form(dm);
    case ftTitle:
        return new TEnv_Title_Form(dm);
    case ftUpdate:
        return new TEnv_Update_Form(dm);
    case ftSkinInfo:
        return new TEnv_SkinIfno_Form(dm);
    default:
        return nullptr;
    }
}

} // namespace EnvPages
