#include "platform/credential_store.h"
