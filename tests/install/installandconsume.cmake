# cmake -P script: installs BUILD_DIR into WORK_DIR/prefix, configures and
# builds CONSUMER_DIR against it, then runs the C++ consumer and the QML
# consumer. Any failing step fails the script.

foreach(required BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "installandconsume.cmake needs -D${required}=...")
    endif()
endforeach()

function(run_step name)
    message(STATUS "== ${name}")
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} failed: ${result}")
    endif()
endfunction()

set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/consumer")
file(REMOVE_RECURSE "${WORK_DIR}")

run_step("install into ${prefix}"
    "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

run_step("configure the consumer"
    "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer_build}" -G "${GENERATOR}"
        "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
        "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
        "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
        "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
        "-DCMAKE_PREFIX_PATH=${prefix}")
run_step("build the consumer" "${CMAKE_COMMAND}" --build "${consumer_build}")

run_step("run the C++ consumer" "${consumer_build}/treeconsumer")

# The package names the QML import directory; the QML consumer finds the
# module there through Qt's import path alone.
file(READ "${consumer_build}/qml-import-dir.txt" qml_import_dir)
if(NOT EXISTS "${qml_import_dir}/Pelorin/Models/qmldir")
    message(FATAL_ERROR "no installed qmldir in ${qml_import_dir}/Pelorin/Models")
endif()
run_step("run the QML consumer"
    "${CMAKE_COMMAND}" -E env "QML_IMPORT_PATH=${qml_import_dir}"
        "${consumer_build}/qmlconsumer" "${CONSUMER_DIR}/plan.qml")
