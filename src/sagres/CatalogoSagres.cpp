/*
 * Fixed table of the 43 SAGRES files, giving each number its file name, status title, record width
 * and line-break flag. CatalogoSagres builds the table once and returns it by reference.
 * ItemCatalogo finds an entry by its position, not by searching the numero field, so entry n must
 * stay at index n-1 and the list must stay in numeric order. Record widths count characters
 * without the line break, and file 1 is the only entry written without CR LF.
 */
#include "sagres/CatalogoSagres.h"

#include <stdexcept>

namespace vivez {

// A function-local static is initialised once, on the first call, and C++11 makes that
// initialisation thread-safe. The reference returned stays valid for the rest of the program.
// Titles are not unique: files 15 and 16 both show "15.", and files 26 and 27 both show "24.".
const QList<ItemCatalogoSagres>& CatalogoSagres()
{
    // Titles are shown exactly as written here: their numbers repeat and skip,
    // and some end with a blank.
    static const QList<ItemCatalogoSagres> catalogo = {
        {1, QStringLiteral("Orcamento.txt"), QStringLiteral("1. ORCAMENTO"), 67, false},
        {2, QStringLiteral("UnidadeOrcamentaria.txt"), QStringLiteral("2. UNIDADE ORCAMENTARIA"), 78, true},
        {3, QStringLiteral("Programas.txt"), QStringLiteral("3. PROGRAMAS"), 236, true},
        {4, QStringLiteral("Acao.txt"), QStringLiteral("4. AÇÃO"), 89, true},
        {5, QStringLiteral("Dotacao.txt"), QStringLiteral("5. DOTAÇÃO"), 104, true},
        {6, QStringLiteral("ElencoContas.txt"), QStringLiteral("6. ELENCO CONTA CONTABIL"), 470, true},
        {7, QStringLiteral("CadastroContas.txt"), QStringLiteral("7. CADASTRO DE CONTA BANCÁRIA"), 120, true},
        {8, QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"), QStringLiteral("8. RELACIONAMENTO RECEITA ORÇAMENTÁRIA"), 130, true},
        {9, QStringLiteral("RelacionamentoReceitaExtra.txt"), QStringLiteral("9. RELACIONAMENTO RECEITA EXTRA"), 40, true},
        {10, QStringLiteral("RelacionamentoDespesaExtra.txt"), QStringLiteral("10. RELACIONAMENTO DESPESA EXTRA"), 40, true},
        {11, QStringLiteral("PrevisaoReceita.txt"), QStringLiteral("11. RECEITA PREVISTA "), 47, true},
        {12, QStringLiteral("AtualizacaoOrcamentaria.txt"), QStringLiteral("12. ATUALIZACAO ORCAMENTARIA "), 84, true},
        {13, QStringLiteral("NormaAtualizacao.txt"), QStringLiteral("13. NORMA ATUALIZAÇÃO "), 43, true},
        {14, QStringLiteral("Empenhos.txt"), QStringLiteral("14. EMPENHOS "), 639, true},
        {15, QStringLiteral("EmpenhoEstorno.txt"), QStringLiteral("15. EMPENHO ESTORNO "), 214, true},
        {16, QStringLiteral("EmpenhoReforco.txt"), QStringLiteral("15. EMPENHO REFORÇO"), 214, true},
        {17, QStringLiteral("Liquidacao.txt"), QStringLiteral("16. LIQUIDACAO "), 604, true},
        {18, QStringLiteral("Pagamentos.txt"), QStringLiteral("17. PAGAMENTOS "), 48, true},
        {19, QStringLiteral("ItemPagamento.txt"), QStringLiteral("17. ITENS DOS PAGAMENTOS "), 116, true},
        {20, QStringLiteral("Retencao.txt"), QStringLiteral("18. RETENCAO "), 58, true},
        {21, QStringLiteral("ReceitaOrcamentaria.txt"), QStringLiteral("19. RECEITAORCAMENTARIA"), 46, true},
        {22, QStringLiteral("ReceitaExtra.txt"), QStringLiteral("20. RECEITAEXTRA"), 57, true},
        {23, QStringLiteral("DespesaExtra.txt"), QStringLiteral("21. DESPESAEXTRA"), 57, true},
        {24, QStringLiteral("RestosInscritos.txt"), QStringLiteral("22. RESTOSINSCRITOS"), 679, true},
        {25, QStringLiteral("EstornoRestos.txt"), QStringLiteral("23. CANCELAMENTORESTO"), 185, true},
        {26, QStringLiteral("PagamentosRestos.txt"), QStringLiteral("24. PAGAMENTOSRESTOS"), 48, true},
        {27, QStringLiteral("ItemPagamentosRestos.txt"), QStringLiteral("24. ITEM PAGAMENTOS RESTOS"), 116, true},
        {28, QStringLiteral("RetencaoRestos.txt"), QStringLiteral("25. RETENCAORESTOS"), 58, true},
        {29, QStringLiteral("ConciliacaoBancaria.txt"), QStringLiteral("26. CONCILIACAOBANCARIA"), 220, true},
        {30, QStringLiteral("SaldoInicial.txt"), QStringLiteral("27. SALDOINICIAL"), 41, true},
        {31, QStringLiteral("SaldoMensal.txt"), QStringLiteral("28. SALDOMENSAL"), 41, true},
        // While the entries are numbered the generator shows
        // "29. [NUMERANDO LANÇAMENTOS] LANCAMENTO CONTABIL" instead.
        {32, QStringLiteral("LancamentoContabil.txt"), QStringLiteral("29. LANCAMENTO CONTABIL"), 186, true},
        {33, QStringLiteral("LancamentoContabilItem.txt"), QStringLiteral("30. LANCAMENTO CONTABIL ITEM"), 63, true},
        {34, QStringLiteral("Fornecedores.txt"), QStringLiteral("31. FORNECEDORES"), 169, true},
        {35, QStringLiteral("PagamentoEstorno.txt"), QStringLiteral("34. PAGAMENTO ESTORNO"), 214, true},
        {36, QStringLiteral("LiquidacaoEstorno.txt"), QStringLiteral("35. LIQUIDACAO ESTORNO"), 214, true},
        {37, QStringLiteral("PagamentoRestoEstorno.txt"), QStringLiteral("37. PAGAMENTOS RESTO ESTORNO"), 214, true},
        {38, QStringLiteral("AgentePolitico.txt"), QStringLiteral("38. AGENTE POLITICO"), 217, true},
        {39, QStringLiteral("Ordenador.txt"), QStringLiteral("39. ORDENADOR"), 42, true},
        {40, QStringLiteral("Gestor.txt"), QStringLiteral("40. GESTOR"), 42, true},
        {41, QStringLiteral("TecnicoResponsavel.txt"), QStringLiteral("41. TÉCNICO RESPONSÁVEL"), 520, true},
        {42, QStringLiteral("TransferenciaRecebida.txt"), QStringLiteral("42. TRANSFERENCIAS RECEBIDAS"), 43, true},
        {43, QStringLiteral("TransferenciaConcedida.txt"), QStringLiteral("43. TRANSFERENCIAS CONCEDIDAS"), 43, true},
    };
    return catalogo;
}

// The number is used directly as an index: ItemCatalogo(24) reads index 23, "RestosInscritos.txt"
// with width 679. A number below 1 or above the table size, such as 0 or 44, throws
// std::out_of_range instead of returning an entry.
const ItemCatalogoSagres& ItemCatalogo(int numero)
{
    const auto& c = CatalogoSagres();
    if (numero < 1 || numero > c.size())
        throw std::out_of_range("arquivo SAGRES inexistente");
    return c.at(numero - 1);
}

} // namespace vivez
