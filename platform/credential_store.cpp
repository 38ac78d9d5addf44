#include "credential_store.h"
