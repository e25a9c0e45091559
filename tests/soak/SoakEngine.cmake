# SPDX-License-Identifier: BSD-3-Clause
# SPDX-FileCopyrightText: 2026 The PLModels developers

# plmodels_add_soak_engine(<target>): the soak engine (reference tree, model
# watches, random operations) as a static library. The soak tests and the
# fuzzer each build their own copy with their own compile options.
function(plmodels_add_soak_engine target)
    set(dir "${PROJECT_SOURCE_DIR}/tests/soak")
    add_library(${target} STATIC
        ${dir}/choicesource.h ${dir}/randomchoices.h ${dir}/bytechoices.h
        ${dir}/nodedirectory.h ${dir}/variantcompare.h ${dir}/derivedtreemodel.h
        ${dir}/referencetree.h ${dir}/referencetree.cpp
        ${dir}/forestcheck.h ${dir}/forestcheck.cpp
        ${dir}/disposalrulewatch.h ${dir}/disposalrulewatch.cpp
        ${dir}/signalmirror.h ${dir}/signalmirror.cpp
        ${dir}/rolechangelog.h ${dir}/rolechangelog.cpp
        ${dir}/modelwatch.h ${dir}/modelwatch.cpp
        ${dir}/modelpool.h ${dir}/modelpool.cpp
        ${dir}/rolesignalwatch.h ${dir}/rolesignalwatch.cpp
        ${dir}/sloteditwatch.h ${dir}/sloteditwatch.cpp
        ${dir}/argumentpicker.h ${dir}/argumentpicker.cpp
        ${dir}/soaktally.h ${dir}/soaktally.cpp
        ${dir}/soakworld.h ${dir}/soakworld.cpp ${dir}/fuzzersettings.h ${dir}/recordingchoices.h
        ${dir}/soakreport.h ${dir}/soakreport.cpp
        ${dir}/soakrun.h ${dir}/soakrun.cpp
        ${dir}/twinmodel.h ${dir}/twinmodel.cpp
        ${dir}/clientcomplaints.h ${dir}/clientcomplaints.cpp
        ${dir}/soakclient.h ${dir}/soakclient.cpp
        ${dir}/transposeclient.h ${dir}/transposeclient.cpp
        ${dir}/concatenationclient.h ${dir}/concatenationclient.cpp
        ${dir}/clientbench.h ${dir}/clientbench.cpp
    )
    target_include_directories(${target} PUBLIC ${dir})
    target_link_libraries(${target} PUBLIC PLModels Qt6::Core Qt6::Qml Qt6::Test)
    # KDE's proxies join the clients where KF6's KItemModels is installed.
    find_package(KF6ItemModels QUIET)
    if(KF6ItemModels_FOUND)
        target_sources(${target} PRIVATE
            ${dir}/descendantsclient.h ${dir}/descendantsclient.cpp
            ${dir}/selectionclient.h ${dir}/selectionclient.cpp
        )
        target_compile_definitions(${target} PRIVATE PLSOAK_HAVE_KITEMMODELS)
        target_link_libraries(${target} PUBLIC KF6::ItemModels)
    else()
        message(STATUS "KF6ItemModels not found: the soak runs without KDescendantsProxyModel and KSelectionProxyModel")
    endif()
endfunction()
