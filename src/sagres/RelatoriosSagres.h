#pragma once
// The reports of a SAGRES run and its work area: the error log of a run (`Relatorio`),
// the problems found in budget units (`RelErro`), the repeated budget units
// (`RelUNIDADE`) and the reports of the run's checks (`ppReport`,
// `RelRestos`, `RelatorioINCLanc`). Each one is laid out here and filled
// from the rows its caller selected.
#include "platform/report/FonteLinhas.h"
#include "platform/report/Relatorio.h"

#include <memory>

namespace vivez {

class Conexao;
class Consulta;
class LogErrosSagres;

// The client's lines of every report header, read from the client record
// just before printing.
struct CabecalhoSagres {
    QString exercicio;    // fiscal year
    QString cliente;      // CLNT1
    QString endereco;     // ENDERE
    QString cgc;          // CGC
    QString referencia;   // the month chosen (error log only)

    static CabecalhoSagres doCliente(Conexao* conexao, const QString& exercicio);
};

// The rows of an open query as a report's data source.
std::shared_ptr<TabelaMemoria> TabelaDeConsulta(const Consulta& c);

// The error log grouped by TIPO and then ID.
std::unique_ptr<Relatorio> CriaRelatorioErros(const LogErrosSagres& log, const CabecalhoSagres& cab);
// Rows EMPRESA, TIPO, CHAVE, VALOR, ERRO, SOLUCAO, grouped by TIPO and CHAVE.
std::unique_ptr<Relatorio> CriaRelErro(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab);
// Rows CODLO, CODAUDESP, NOME, CPF, EMPRESA of the repeated budget units.
std::unique_ptr<Relatorio> CriaRelUNIDADE(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab);
// Rows EMPRESA, ORDPG, ANO, NEMPG, NUMSUB, QTD.
std::unique_ptr<Relatorio> CriaRelatorioCheques(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab);
// Rows EMPRESA, NEMPG, DATAE, VADEM, ANO_RESTO.
std::unique_ptr<Relatorio> CriaRelRestos(std::shared_ptr<const FonteLinhas> dados, const CabecalhoSagres& cab);
// Rows EVENTO, CHAVE, VALOR, printed in two columns.
std::unique_ptr<Relatorio> CriaRelatorioINCLanc(const FonteLinhas& dados, const CabecalhoSagres& cab);

} // namespace vivez
