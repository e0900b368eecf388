#include "pipeline/mp_params.h"
