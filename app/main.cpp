/*
 * Hands the command line and resources to AfxWinMain, which runs theApp.
 */
#include "app/CranvelApp.h"
#include "res/Resources.h"

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv, AppResources());
}
