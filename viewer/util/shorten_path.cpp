#include "shorten_path.h"
