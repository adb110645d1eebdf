#pragma once
// A court registration's record dataset on a connection, built as the
// registration forms build theirs.
#include "data/CadastrosTribunal.h"
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

namespace vivez::teste {

struct RegistroTribunal {
    RegistroTribunal(CadastroTribunal qual, Conexao& conexao) : dsp(conexao.banco())
    {
        PreparaCadastro(qual, conexao, dsp, cds);
    }
    RegistroTribunal(const RegistroTribunal&) = delete;
    RegistroTribunal& operator=(const RegistroTribunal&) = delete;

    DataSetProvider dsp;
    ClientDataSet cds;
};

} // namespace vivez::teste
