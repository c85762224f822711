#include "elf_sections.h"
