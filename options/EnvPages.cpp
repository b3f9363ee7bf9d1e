/*
 * Maps each page kind to its page class and hands the data module to the new page, which the
 * caller then owns.
 */
#include "options/EnvPages.h"

#include "options/Env_Basic_Form.h"
#include "options/Env_ETc_Form.h"
#include "options/Env_File_Form.h"
#include "options/Env_HotKey_Form.h"
#include "options/Env_SkinIfno_Form.h"
#include "options/Env_Title_Form.h"
#include "options/Env_Update_Form.h"

namespace EnvPages {

TEnvPage* Create(TSRDM& dm, TEnvFormType type) {
    switch (type) {
    case ftBasic:
        return new TEnv_Basic_Form(dm);
    case ftEtc:
        return new TEnv_ETc_Form(dm);
    case ftFile:
        return new TEnv_File_Form(dm);
    case ftHotkey:
        return new TEnv_HotKey_Form(dm);
    case ftTitle:
        return new TEnv_Title_Form(dm);
    case ftUpdate:
        return new TEnv_Update_Form(dm);
    case ftSkinInfo:
        return new TEnv_SkinIfno_Form(dm);
    }
    // Reached only for a value outside the listed kinds, so callers must handle a null page.
    return nullptr;
}

} // namespace EnvPages
