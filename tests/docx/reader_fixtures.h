// Kept so that tests including this name still compile: the reader-test fixture is
// reader_fixture.h.
#pragma once

#include "reader_fixture.h"
